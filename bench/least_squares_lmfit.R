# Times lm.fit on the least-squares benchmark's data: a binary file of doubles (little-endian),
# the predictors column by column, then the response. Prints the median time in seconds of five
# runs. Usage: Rscript least_squares_lmfit.R <file> <rows> <predictors>
args <- commandArgs(trailingOnly = TRUE)
rows <- as.integer(args[2])
k <- as.integer(args[3])
v <- readBin(args[1], what = "double", n = rows * (k + 1), endian = "little")
x <- cbind(1, matrix(v[seq_len(rows * k)], nrow = rows))
y <- v[rows * k + seq_len(rows)]
times <- replicate(5, system.time(fit <- lm.fit(x, y))[["elapsed"]])
cat(median(times), "\n")
