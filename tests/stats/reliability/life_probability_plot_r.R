# The fitted lines of the life-data plots of survival::aml checked at three points each: the
# percentiles at 1%, 50% and 99% with their 95% limits (the log-scale normal approximation of
# predict.survreg's "uquantile"), and for the survival plot S(t) at t = 10, 30, 60 with limits
# from the standard error of z = (ln t - mu) / sigma (delta method on (mu, log sigma)).
library(survival)
for (dist in c("weibull", "lognormal")) {
  fit <- survreg(Surv(time, status) ~ 1, data = aml, dist = dist)
  p <- c(0.01, 0.5, 0.99)
  q <- predict(fit, newdata = data.frame(x = 1), type = "uquantile", p = p, se.fit = TRUE)
  z <- qnorm(0.975)
  cat(dist, "percentiles\n")
  cat(sprintf("%.12g %.12g %.12g\n", exp(q$fit), exp(q$fit - z * q$se.fit), exp(q$fit + z * q$se.fit)))
  mu <- coef(fit)[1]; ls <- log(fit$scale); V <- vcov(fit)
  cat(dist, "survival\n")
  for (t in c(10, 30, 60)) {
    zt <- (log(t) - mu) / fit$scale
    g <- c(-1 / fit$scale, -zt) # dz/dmu, dz/dlog sigma
    se <- sqrt(drop(t(g) %*% V %*% g))
    S <- if (dist == "weibull") function(w) exp(-exp(w)) else function(w) 1 - pnorm(w)
    cat(sprintf("%.12g %.12g %.12g\n", S(zt), S(zt + z * se), S(zt - z * se)))
  }
}
