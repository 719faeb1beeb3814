# Makes the table of life_goodness_of_fit_test.cpp: fits (survreg) of 25 lung death
# times, median-rank plotting positions p_i = (i - 0.3)/(n + 0.4), and the adjusted
# Anderson-Darling statistic as n times the sum, over the pieces [u, v] of the probability scale
# (0 to F_1, F_i to F_(i+1), F_n to 1 - 1e-12) with the empirical value a on each (0, p_i, p_n), of
# a^2 (ln v - ln u) - (1 - a)^2 (ln(1 - v) - ln(1 - u)) - (v - u); the first piece is
# -F_1 - ln(1 - F_1) and ln(1 - v) of the last is ln 1e-12. Also the correlation of the plot
# points (the time on the model scale against the plotting position). Weibull, lognormal,
# loglogistic, normal and exponential (plotting position -ln(1 - p)); one row per distribution:
# code, location, scale, statistic, correlation.
library(survival)
t <- c(61, 71, 81, 88, 144, 166, 170, 210, 218, 301, 306, 310, 361, 371, 394, 455, 520, 567, 574, 613,
       624, 654, 707, 728, 883)
n <- length(t)
p <- (seq_len(n) - 0.3) / (n + 0.4)
piece <- function(a, u, v, l1v = log(1 - v)) a^2 * (log(v) - log(u)) - (1 - a)^2 * (l1v - log(1 - u)) - (v - u)
e <- 1e-12
# code, survreg name, cdf of the standardized family, plotting position of p, model scale
fits <- list(list(6, "weibull", function(z) 1 - exp(-exp(z)), function(p) log(-log(1 - p)), log),
             list(2, "lognormal", pnorm, qnorm, log),
             list(5, "loglogistic", plogis, qlogis, log),
             list(1, "gaussian", pnorm, qnorm, identity),
             list(8, "exponential", function(z) 1 - exp(-exp(z)), function(p) -log(1 - p), log))
for (d in fits) {
  f <- survreg(Surv(t) ~ 1, dist = d[[2]])
  mu <- coef(f)[[1]]; sigma <- f$scale
  F <- d[[3]]((d[[5]](t) - mu) / sigma)
  A <- -F[1] - log(1 - F[1]) + sum(piece(p[-n], F[-n], F[-1])) + piece(p[n], F[n], 1 - e, log(e))
  cat(sprintf("    {%d, %.15g, %.15g, %.12g, %.12g},\n", d[[1]], mu, sigma, n * A, cor(d[[5]](t), d[[4]](p))))
}
# The censored case: MASS::gehan's 6-MP arm, Weibull fit, modified Kaplan-Meier positions (each
# failure a point), the same pieces; N = 21 (failures and censored).
library(MASS)
g <- gehan[gehan$treat == "6-MP", ]
f <- survreg(Surv(time, cens) ~ 1, data = g, dist = "weibull")
mu <- coef(f)[[1]]; sigma <- f$scale
o <- order(g$time, -g$cens); tt <- g$time[o]; dd <- g$cens[o]
r <- length(tt); S <- 1; pos <- c(); ft <- c()
for (i in seq_along(tt)) {
  if (dd[i] == 1) { u <- S * (1 - 1 / r); pos <- c(pos, (S + u) / 2); ft <- c(ft, tt[i]); S <- u }
  r <- r - 1
}
p <- 1 - pos; m <- length(ft)
F <- 1 - exp(-exp((log(ft) - mu) / sigma))
A <- -F[1] - log(1 - F[1]) + sum(piece(p[-m], F[-m], F[-1])) + piece(p[m], F[m], 1 - e, log(e))
cat(sprintf("gehan 6-MP: mu %.15g sigma %.15g AD* %.12g\n", mu, sigma, length(tt) * A))
