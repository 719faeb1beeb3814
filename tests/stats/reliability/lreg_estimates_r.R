# Reference values of LREG's SETS, REFE and ESTI (tests/sessions/life_regression_estimates.ksx)
# on R's ovarian data: survreg with a fixed scale (the Weibull shape 2 is the scale 0.5), with
# rx's second level as the reference, and the percentiles and survival probabilities at new
# predictor values: the percentile exp(x'b + sigma w_p), its standard error by the delta method
# and limits exp(log q -/+ z se(log q)); the survival probability at t with limits from the
# normal limits of the standardized z = (log t - x'b) / sigma.
library(survival)
z <- qnorm(0.975)
show <- function(...) cat(sprintf(...), "\n")
table_of <- function(f) {
  s <- sqrt(diag(vcov(f)))
  for (k in seq_along(coef(f))) show("  %s %.10g (%.10g)", names(coef(f))[k], coef(f)[k], s[k])
  show("  loglik %.10g", f$loglik[2])
}
f <- survreg(Surv(futime, fustat) ~ age + factor(rx), data = ovarian, dist = "weibull", scale = 0.5)
show("weibull, shape set to 2:"); table_of(f)
f <- survreg(Surv(futime, fustat) ~ age + factor(rx), data = ovarian, dist = "lognormal", scale = 0.8)
show("lognormal, scale set to 0.8:"); table_of(f)
ov <- ovarian; ov$rx <- relevel(factor(ov$rx), ref = "2")
f <- survreg(Surv(futime, fustat) ~ age + rx, data = ov, dist = "weibull")
show("weibull, rx reference level 2:"); table_of(f)
f <- survreg(Surv(futime, fustat) ~ age + factor(rx), data = ovarian, dist = "weibull")
V <- vcov(f) # over the coefficients and log(scale)
b <- coef(f); sigma <- f$scale
for (new in list(c(60, 1), c(50, 2))) {
  x <- c(1, new[1], new[2] == 2)
  for (p in c(0.1, 0.5)) {
    w <- log(-log(1 - p))
    g <- c(x, sigma * w) # d log q / d (b, log sigma)
    lq <- sum(x * b) + sigma * w
    se <- sqrt(drop(t(g) %*% V %*% g))
    show("percentile %.2f at age %g rx %g: %.10g se %.10g limits %.10g %.10g", p, new[1], new[2], exp(lq),
         exp(lq) * se, exp(lq - z * se), exp(lq + z * se))
  }
  for (t in c(500, 1000)) {
    zz <- (log(t) - sum(x * b)) / sigma
    g <- c(-x / sigma, -zz) # d z / d (b, log sigma)
    se <- sqrt(drop(t(g) %*% V %*% g))
    S <- function(u) exp(-exp(u))
    show("survival at %g, age %g rx %g: %.10g limits %.10g %.10g", t, new[1], new[2], S(zz), S(zz + z * se),
         S(zz - z * se))
  }
}
# An accelerated life test at three temperatures (tests/sessions/data/life_accel.dat: time,
# failed 1 / censored 0 at 6000, temperature), fitted on the Arrhenius transform of the
# temperature (the plots at each level and the Anderson-Darling table:
# tests/sessions/life_regression_goodness_of_fit.ksx)
set.seed(17)
temp <- rep(c(150, 175, 200), each = 8)
eta <- exp(-12 + 0.75 * 11604.83 / (temp + 273.16))
t <- round(rweibull(24, shape = 2, scale = eta), 1)
cens <- as.integer(t < 6000); t <- pmin(t, 6000)
write.table(data.frame(t, cens, temp), "life_accel.dat", row.names = FALSE, col.names = FALSE)
a <- 11604.83 / (temp + 273.16)
for (d in c("weibull", "lognormal")) {
  f <- survreg(Surv(t, cens) ~ a, dist = d)
  show("accelerated, %s on the Arrhenius transform:", d); table_of(f)
  show("  scale %.10g", f$scale)
}
