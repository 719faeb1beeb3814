# Reference values of the mixture trace test: the Scheffe quadratic fitted by least squares, and
# the fitted response along each component's trace direction through the reference blend, at
# 101 evenly spaced changes over the stretch that stays in the region (every tenth printed).
# Cox's direction: the other components keep their ratios; Piepel's: their shares above their
# lower bounds keep their ratios.
s1 <- c(1, 0, 0, .5, .5, 0, 1/3, 2/3, 1/6, 1/6, 1, 0, 0, 1/3)
s2 <- c(0, 1, 0, .5, 0, .5, 1/3, 1/6, 2/3, 1/6, 0, 1, 0, 1/3)
s3 <- 1 - s1 - s2
y <- c(11.37, 13.28, 7.58, 13.25, 8.72, 14.53, 12.85, 11.53, 14.43, 10.02, 10.63, 14.66, 9.11, 11.79)
trace <- function(b, ref, low, piepel) {
  q <- 3
  L <- sum(low)
  high <- 1 - (L - low)
  for (i in 1:q) {
    d <- numeric(q)
    rest <- if (piepel) 1 - L - (ref[i] - low[i]) else 1 - ref[i]
    for (j in 1:q) d[j] <- if (j == i) 1 else -(if (piepel) ref[j] - low[j] else ref[j]) / rest
    from <- -Inf; to <- Inf
    for (k in 1:q) {
      if (abs(d[k]) <= 1e-12) next
      p <- (low[k] - ref[k]) / d[k]; r <- (high[k] - ref[k]) / d[k]
      if (d[k] < 0) { t <- p; p <- r; r <- t }
      from <- max(from, p); to <- min(to, r)
    }
    delta <- seq(from, to, length.out = 101)
    for (n in seq(1, 101, by = 10)) {
      x <- ref + delta[n] * d
      f <- b[1] * x[1] + b[2] * x[2] + b[3] * x[3] + b[4] * x[1] * x[2] + b[5] * x[1] * x[3] + b[6] * x[2] * x[3]
      cat(sprintf("{%d, %d, %.10f, %.10f},\n", i - 1, n - 1, delta[n], f))
    }
  }
}
fit <- function(x1, x2, x3) coef(lm(y ~ 0 + x1 + x2 + x3 + x1:x2 + x1:x3 + x2:x3))
b <- fit(s1, s2, s3)
cat("# Cox, the centroid\n")
trace(b, c(1, 1, 1) / 3, c(0, 0, 0), FALSE)
cat("# Cox, the reference 0.5 0.3 0.2\n")
trace(b, c(.5, .3, .2), c(0, 0, 0), FALSE)
low <- c(.1, .2, .1)
b2 <- fit(low[1] + .6 * s1, low[2] + .6 * s2, low[3] + .6 * s3)
cat("# Piepel with lower bounds 0.1 0.2 0.1, the centroid\n")
trace(b2, low + (1 - sum(low)) / 3, low, TRUE)
cat("# Cox with the same bounds\n")
trace(b2, low + (1 - sum(low)) / 3, low, FALSE)
