# Peer of bench/glm_crossed.cpp: lm + anova of a response on two crossed 10-level factors over
# 1,000,000 rows (the data built the same way in kind). Run: Rscript bench/glm_crossed_lm.R
set.seed(20261214)
n <- 1e6
a <- sample.int(10, n, replace = TRUE)
b <- sample.int(10, n, replace = TRUE)
y <- 50 + 0.1 * a - 0.2 * b + 0.01 * a * b + 10 * (runif(n) - 0.5)
d <- data.frame(y = y, A = factor(a), B = factor(b))
options(contrasts = c("contr.sum", "contr.poly"))
times <- replicate(3, system.time({
  m <- lm(y ~ A * B, data = d)
  t <- anova(m)
})[["elapsed"]])
cat(sprintf("lm + anova: %.0f ms (best of 3), all: %s\n", 1000 * min(times), paste(round(1000 * times), collapse = " ")))
