# Times an individuals chart of 10^6 points with the eight tests for special causes written
# vectorised in R (the figure to compare with bench_control_chart_tests): the centre, the average
# moving range, the limits and the eight rules. Prints the median time in ms of five runs.
set.seed(20261216)
x <- rnorm(1e6, 10, 2)
runs <- function(v) sequence(rle(v)$lengths)
chart <- function(x, K = c(3, 9, 6, 14, 2, 4, 15, 8)) {
  n <- length(x)
  centre <- mean(x)
  s <- mean(abs(diff(x))) / 1.128
  ucl <- centre + 3 * s; lcl <- centre - 3 * s
  f <- matrix(FALSE, n, 8)
  f[, 1] <- x > centre + K[1] * s | x < centre - K[1] * s
  side <- sign(x - centre)
  f[, 2] <- side != 0 & runs(side) >= K[2]
  d <- c(0, sign(diff(x)))
  f[, 3] <- d != 0 & runs(d) >= K[3]
  a <- d * (-1)^seq_len(n)
  f[, 4] <- d != 0 & runs(a) >= K[4]
  for (t in 5:6) {
    k <- K[t]; m <- if (t == 5) 2 else 1
    up <- x > centre + m * s; lo <- x < centre - m * s
    cu <- cumsum(up); cl <- cumsum(lo)
    i <- seq_len(n); from <- pmax(i - k - 1, 0)
    nu <- cu - c(0, cu)[from + 1]; nl <- cl - c(0, cl)[from + 1]
    ok <- i >= k
    f[, t] <- ok & ((up & nu >= k) | (lo & nl >= k))
  }
  within <- x >= centre - s & x <= centre + s
  f[, 7] <- within & runs(within) >= K[7]
  f[, 8] <- !within & runs(within) >= K[8]
  list(ucl = ucl, lcl = lcl, flags = f)
}
times <- replicate(5, system.time(chart(x))[["elapsed"]])
cat(1000 * median(times), "ms\n")
