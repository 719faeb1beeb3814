# Peer of bench/ffactorial.cpp: lm + anova of the full factorial model of seven two-level factors
# on the same file (A to G coded -1 and 1, then the response), read with scan. Prints the best of
# three times in seconds. Usage: Rscript ffactorial_lm.R <file>
file <- commandArgs(trailingOnly = TRUE)[1]
v <- scan(file, what = list(a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, y = 0), quiet = TRUE)
d <- as.data.frame(v)
rm(v)
times <- replicate(3, system.time({
  m <- lm(y ~ (a + b + c + d + e + f + g)^7, data = d)
  t <- anova(m)
})[["elapsed"]])
cat(min(times), "\n")
