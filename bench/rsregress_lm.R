# Peer of bench/rsregress.cpp: lm + anova of the full quadratic model in three factors on the same
# file (response, A, B, C), read with scan. Prints the best of three times in seconds.
# Usage: Rscript rsregress_lm.R <file>
file <- commandArgs(trailingOnly = TRUE)[1]
v <- scan(file, what = list(y = 0, a = 0, b = 0, c = 0), quiet = TRUE)
d <- data.frame(y = v$y, a = v$a, b = v$b, c = v$c)
rm(v)
times <- replicate(3, system.time({
  m <- lm(y ~ a + b + c + I(a^2) + I(b^2) + I(c^2) + a:b + a:c + b:c, data = d)
  t <- anova(m)
})[["elapsed"]])
cat(min(times), "\n")
