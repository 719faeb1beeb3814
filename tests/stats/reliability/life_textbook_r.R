# Reference values of tests/sessions/life_textbook_data.ksx: LTES with BY and with a set shape or
# scale, and LREG with factors, on MASS::gehan and survival::veteran (run from the folder
# tests/sessions/data). Kaplan-Meier and the log-rank test from survfit and survdiff, the fits
# from survreg; the scale of a Weibull fit with its shape set is exp(intercept), its standard
# error exp(b) se(b) and its limits exp(b -+ z se(b)); the Wald test of a term is b' V^-1 b over
# its coefficients, V their block of survreg's covariance.
library(survival)
show <- function(...) cat(sprintf(...), "\n")
z <- qnorm(0.975)
gehan <- read.table("life_gehan.dat", col.names = c("time", "cens", "treat", "pair"))
km <- survfit(Surv(time, cens) ~ treat, data = gehan)
print(summary(km)$table[, c("events", "rmean", "se(rmean)", "median")], digits = 8)
lr <- survdiff(Surv(time, cens) ~ treat, data = gehan)
show("log-rank chi-square %.6f p %.6g", lr$chisq, pchisq(lr$chisq, 1, lower.tail = FALSE))
# Gehan's generalized Wilcoxon test: the log-rank scores weighted by the number at risk
U <- 0; V <- 0
for (t in sort(unique(gehan$time[gehan$cens == 1]))) {
  n <- sum(gehan$time >= t); n1 <- sum(gehan$time >= t & gehan$treat == 1)
  d <- sum(gehan$time == t & gehan$cens == 1); d1 <- sum(gehan$time == t & gehan$cens == 1 & gehan$treat == 1)
  U <- U + n * (d1 - d * n1 / n)
  if (n > 1) V <- V + n^2 * d * (n1 / n) * (1 - n1 / n) * (n - d) / (n - 1)
}
show("Wilcoxon (Gehan) chi-square %.6f", U^2 / V)
# the 6-MP arm's mean restricted to its last failure, 23
print(survfit(Surv(time, cens) ~ treat, data = gehan), rmean = 23)
for (g in 1:2) {
  f <- survreg(Surv(time, cens) ~ 1, data = gehan[gehan$treat == g, ], dist = "weibull")
  show("gehan group %d weibull: shape %.6f scale %.6f (%.6f) loglik %.6f", g, 1 / f$scale,
       exp(coef(f)), exp(coef(f)) * sqrt(vcov(f)[1, 1]), f$loglik[2])
}
vet <- read.table("life_veteran.dat", col.names = c("time", "status", "cell", "trt", "karno", "diag", "age"))
f <- survreg(Surv(time, status) ~ 1, data = vet, dist = "weibull", scale = 1 / 1.2)
b <- coef(f); s <- sqrt(vcov(f)[1, 1])
show("veteran weibull shape 1.2: scale %.6f se %.6f limits %.6f %.6f", exp(b), exp(b) * s,
     exp(b - z * s), exp(b + z * s))
f <- survreg(Surv(time, status) ~ 1, data = vet, dist = "lognormal", scale = 1.2)
b <- coef(f); s <- sqrt(vcov(f)[1, 1])
show("veteran lognormal scale 1.2: location %.6f se %.6f limits %.6f %.6f", b, s, b - z * s, b + z * s)
f <- survreg(Surv(time, status) ~ factor(cell) + factor(trt) + karno, data = vet, dist = "weibull")
print(summary(f)$table, digits = 8)
k <- 2:4
w <- t(coef(f)[k]) %*% solve(vcov(f)[k, k]) %*% coef(f)[k]
show("cell type Wald chi-square %.6f DF 3 p %.6g", w, pchisq(w, 3, lower.tail = FALSE))
show("loglik %.6f", f$loglik[2])
