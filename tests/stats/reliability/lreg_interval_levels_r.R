# The plots at each level of start/end data (life_probability_plot_test.cpp,
# ProbabilityPlotsAtEachLevelOfStartEndData): the Weibull fitted to each temperature's
# intervals by itself (AIPP), and the Turnbull estimate of each level (its plot points).
library(survival)
l <- c(NA, 10, 10, 20, 20, 30, 40, 40, 50, 60, NA, NA, 5, 5, 10, 10, 15, 20, 25, NA)
r <- c(10, 20, 20, 30, 30, 40, 50, NA, 60, NA, 5, 5, 10, 10, 15, 15, 20, 25, 30, 10)
temp <- rep(c(150, 200), each = 10)
for (t in c(150, 200)) {
  i <- temp == t
  f <- survreg(Surv(l[i], r[i], type = "interval2") ~ 1, dist = "weibull")
  cat(sprintf("{%.10f, %.10f},\n", coef(f)[1], f$scale))
  k <- survfit(Surv(l[i], r[i], type = "interval2") ~ 1)
  cat(sprintf("  t %.6g  F %.8f\n", k$time, 1 - k$surv))
}
