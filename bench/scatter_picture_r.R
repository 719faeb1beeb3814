# The peer of bench/scatter_picture.cpp: 10^6 filled points drawn by R's plot() into a
# png(type = "cairo") device of 682 by 468 pixels (antialiased), three times; the median time.
set.seed(12345)
n <- 1e6
a <- rnorm(n); b <- rnorm(n)
x <- a; y <- 0.6 * a + 0.8 * b
file <- tempfile(fileext = ".png")
times <- replicate(3, system.time({
  png(file, width = 682, height = 468, type = "cairo")
  plot(x, y, pch = 20)
  dev.off()
})[["elapsed"]])
cat(sprintf("R png(type = \"cairo\"), 10^6 points: %.0f ms (median of 3)\n", 1000 * median(times)))
