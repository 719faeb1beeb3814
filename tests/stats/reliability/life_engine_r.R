# Makes the table kSurvreg of life_engine_test.cpp: survreg fits of the nine life distributions
# to survival::lung in days (right censored, "rc"), lung in months (left, right and interval
# censored, "ac"), lung with early deaths known only to lie before day 200 (exact, left and right
# censored, "lc") and survival::aml in weeks (right censored, "am"). Columns: location, scale,
# their standard errors (the scale's by the delta method from that of log(scale)), the
# log-likelihood of the times and survreg's iteration count. The lognormal base 10 is the
# lognormal fit with location and scale divided by ln 10; the extreme value with scale 1 is fitted
# to the times in hundreds.
library(survival)
t <- lung$time
died <- lung$status == 2
m <- floor(t / 30.44)
sets <- list(
  rc = list(t1 = t, t2 = ifelse(died, t, NA)),
  ac = list(t1 = ifelse(died, ifelse(m == 0, NA, m), pmax(m, 0.5)), t2 = ifelse(died, m + 1, NA)),
  lc = list(t1 = ifelse(died & t <= 200, NA, t), t2 = ifelse(died, pmax(t, 200), NA)),
  am = list(t1 = aml$time, t2 = ifelse(aml$status == 1, aml$time, NA)))
dists <- c("6" = "weibull", "8" = "exponential", "2" = "lognormal", "5" = "loglogistic",
           "1" = "gaussian", "4" = "logistic", "7" = "extreme", "3" = "lognormal", "9" = "extreme")
g <- function(x) trimws(formatC(x, digits = 12, format = "g"))
for (s in names(sets)) {
  d <- sets[[s]]
  for (code in names(dists)) {
    unit <- if (code == "9") 100 else 1
    y <- Surv(d$t1 / unit, d$t2 / unit, type = "interval2")
    f <- if (code == "9") survreg(y ~ 1, dist = "extreme", scale = 1) else survreg(y ~ 1, dist = dists[[code]])
    se <- sqrt(diag(vcov(f)))
    mu <- coef(f)[[1]]; sigma <- f$scale; seMu <- se[[1]]
    seSigma <- if (length(se) > 1) sigma * se[[2]] else 0
    if (code == "3") {
      mu <- mu / log(10); sigma <- sigma / log(10); seMu <- seMu / log(10); seSigma <- seSigma / log(10)
    }
    cat(sprintf("    {\"%s\", %s, %s, %s, %s, %s, %s, %d},\n", s, code, g(mu), g(sigma), g(seMu), g(seSigma),
                g(f$loglik[2]), f$iter))
  }
}
