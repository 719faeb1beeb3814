# Plotting positions of two right-censored samples computed from the product-limit estimate of
# the survival package: Kaplan-Meier (method 2), its midpoints (modified Kaplan-Meier, 1),
# Herd-Johnson's mean ranks (3) and the product-limit form of Blom's scores (4), each with the
# three tie modes (1 every unit, 2 the average of the tied units, 3 the largest). Prints the
# rows of kPositions in life_plot_positions_test.cpp: sample, method, tie mode, fractions failed.
library(survival)
samples <- list(
  list(time = c(12, 15, 15, 20, 22, 30, 35, 41, 50), status = c(1, 1, 0, 1, 1, 0, 1, 0, 1),
       count = c(1, 1, 1, 1, 2, 1, 1, 1, 1)),
  list(time = c(5, 8, 10, 14, 18, 25), status = c(1, 0, 1, 1, 0, 0), count = c(3, 2, 1, 2, 1, 4)))
for (s in seq_along(samples)) {
  d0 <- samples[[s]]
  N <- sum(d0$count)
  fit <- survfit(Surv(time, status) ~ 1, data = data.frame(d0), weights = count)
  ev <- fit$n.event > 0
  r <- fit$n.risk[ev]
  d <- fit$n.event[ev]
  km <- fit$surv[ev]
  for (method in 1:4) {
    S <- switch(method, km, km, cumprod(1 - d / (r + 1)), cumprod(1 - d / (r + 0.25)))
    before <- c(1, head(S, -1))
    for (tie in 1:3) {
      # survival form of each point
      if (tie == 1) {
        p <- unlist(lapply(seq_along(S), function(i) before[i] - (1:d[i]) * (before[i] - S[i]) / d[i]))
        if (method == 1) p <- (c(1, head(p, -1)) + p) / 2
      } else if (tie == 2) {
        p <- before - (before - S) * (d + 1) / (2 * d)
        if (method == 1) p <- p + (before - S) / (2 * d)
      } else {
        p <- S
        if (method == 1) p <- p + (before - S) / (2 * d)
      }
      if (method == 4) p <- p + 0.375 / (N + 0.25)
      f <- 1 - p
      n <- length(f)
      if (f[n] >= 1) f[n] <- (if (n > 1) f[n - 1] else 0) + 0.9 * (f[n] - (if (n > 1) f[n - 1] else 0))
      cat(sprintf("    {%d, %d, %d, {%s}},\n", s, method, tie, paste(sprintf("%.15g", f), collapse = ", ")))
    }
  }
}
