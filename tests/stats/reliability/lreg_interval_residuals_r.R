# LREG on start/end data (inspection intervals of 20 units at two stresses): the Weibull fit by
# survreg, the standardized and Cox-Snell residuals of each interval's ends, the Turnbull estimate of
# those residual intervals (survfit of interval2 data) at the plot points, and the exponential fitted
# to the Cox-Snell intervals.
library(survival)
start <- c(NA, 10, 10, 20, 20, 30, 40, 40, 50, 60, NA, NA, 5, 5, 10, 10, 15, 20, 25, NA)
end   <- c(10, 20, 20, 30, 30, 40, 50, NA, 60, NA, 5, 5, 10, 10, 15, 15, 20, 25, 30, 10)
stress <- rep(c(1, 2), each = 10)
L <- start
fit <- survreg(Surv(L, end, type = "interval2") ~ stress, dist = "weibull")
print(format(c(coef(fit), fit$scale), digits = 12))
mu <- drop(cbind(1, stress) %*% coef(fit))
z <- function(t) ifelse(is.na(t), NA, (log(t) - mu) / fit$scale)
zl <- z(L); zr <- z(end)
cs <- function(u) ifelse(is.na(u), NA, exp(u))   # -log S of the smallest extreme value
km <- survfit(Surv(zl, zr, type = "interval2") ~ 1)
print(format(cbind(km$time, 1 - km$surv), digits = 12))
csfit <- survreg(Surv(cs(zl), cs(zr), type = "interval2") ~ 1, dist = "exponential")
print(format(exp(coef(csfit)), digits = 12))
kmc <- survfit(Surv(cs(zl), cs(zr), type = "interval2") ~ 1)
print(format(cbind(kmc$time, 1 - kmc$surv), digits = 12))
