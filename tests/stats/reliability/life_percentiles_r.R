# Makes the table kR of life_percentiles_test.cpp. After a survreg fit of each distribution:
# percentiles with predict(type = "quantile", se.fit = TRUE) and normal limits (on the log scale
# from predict(type = "uquantile") for the log-location-scale distributions), and survival
# probabilities by the delta method on the standardized time z = (y - mu)/sigma, with the
# standard error of z and the limits 1 - F(z +/- 1.959964 se). Sets: "rc" lung in days (right
# censored), "ac" lung in months (left, right and interval censored), "lc" lung with the deaths up
# to day 200 left censored at 200. The extreme value with scale 1 is fitted to the times in
# hundreds (its times below are in hundreds too); the lognormal base 10 gives the values of the
# lognormal.
library(survival)
t <- lung$time
died <- lung$status == 2
m <- floor(t / 30.44)
sets <- list(
  rc = list(t1 = t, t2 = ifelse(died, t, NA), times = c(100, 365, 700)),
  ac = list(t1 = ifelse(died, ifelse(m == 0, NA, m), pmax(m, 0.5)), t2 = ifelse(died, m + 1, NA),
            times = c(3, 12, 24)),
  lc = list(t1 = ifelse(died & t <= 200, NA, t), t2 = ifelse(died, pmax(t, 200), NA), times = c(100, 365, 700)))
dists <- c("6" = "weibull", "8" = "exponential", "2" = "lognormal", "5" = "loglogistic",
           "1" = "gaussian", "4" = "logistic", "7" = "extreme", "3" = "lognormal", "9" = "extreme")
cdf <- list(gaussian = pnorm, lognormal = pnorm, logistic = plogis, loglogistic = plogis,
            weibull = function(z) 1 - exp(-exp(z)), exponential = function(z) 1 - exp(-exp(z)),
            extreme = function(z) 1 - exp(-exp(z)))
logs <- c("lognormal", "loglogistic", "weibull", "exponential")
z <- qnorm(0.975)
g <- function(x) trimws(formatC(x, digits = 12, format = "g"))
only <- commandArgs(trailingOnly = TRUE)
for (s in names(sets)) {
  d <- sets[[s]]
  for (code in names(dists)) {
    if (s == "rc" && !(code %in% only) && length(only) > 0) next
    unit <- if (code == "9") 100 else 1
    y <- Surv(d$t1 / unit, d$t2 / unit, type = "interval2")
    dist <- dists[[code]]
    f <- if (code == "9") survreg(y ~ 1, dist = "extreme", scale = 1) else survreg(y ~ 1, dist = dist)
    for (p in c(0.01, 0.1, 0.5, 0.9)) {
      q <- predict(f, type = "quantile", p = p, se.fit = TRUE)
      u <- predict(f, type = "uquantile", p = p, se.fit = TRUE)
      est <- q$fit[[1]]; se <- q$se.fit[[1]]
      if (dist %in% logs) lim <- exp(u$fit[[1]] + c(-1, 1) * z * u$se.fit[[1]]) else lim <- est + c(-1, 1) * z * se
      cat(sprintf("    {\"%s\", %s, 1, %s, %s, %s, %s, %s},\n", s, code, g(p), g(est), g(se), g(lim[1]), g(lim[2])))
    }
    mu <- coef(f)[[1]]; sigma <- f$scale
    V <- vcov(f)
    if (nrow(V) == 2) V <- diag(c(1, sigma)) %*% V %*% diag(c(1, sigma))
    for (tt in d$times / unit) {
      yy <- if (dist %in% logs) log(tt) else tt
      zz <- (yy - mu) / sigma
      gr <- if (nrow(V) == 2) c(1, zz) else 1
      sez <- sqrt(drop(t(gr) %*% V %*% gr)) / sigma
      F <- cdf[[dist]]
      cat(sprintf("    {\"%s\", %s, 2, %s, %s, %s, %s, %s},\n", s, code, g(tt), g(1 - F(zz)), g(sez),
                  g(1 - F(zz + z * sez)), g(1 - F(zz - z * sez))))
    }
  }
}
