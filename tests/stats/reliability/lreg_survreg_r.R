# Reference values of tests/sessions/life_regression_survreg.ksx: LREG's fits of the lognormal and
# loglogistic distributions to right-censored data (lung, ovarian) and to interval-censored data,
# and of the inverse temperature transform, from survreg on the same data files (run from the
# folder tests/sessions/data). The scale's standard error is survreg's for log(scale) times the
# scale.
library(survival)
show <- function(...) cat(sprintf(...), "\n")
report <- function(label, f) {
  s <- sqrt(diag(vcov(f)))
  k <- length(coef(f))
  show("%s", label)
  for (j in seq_len(k)) show("  %s %.10g (%.10g) z %.4f", names(coef(f))[j], coef(f)[j], s[j], coef(f)[j] / s[j])
  show("  scale %.10g (%.10g) loglik %.10g", f$scale, f$scale * s[k + 1], f$loglik[2])
}
lung <- read.table("life_lung.dat", col.names = c("time", "status", "age", "ecog", "sex"))
for (d in c("lognormal", "loglogistic"))
  report(paste("lung", d), survreg(Surv(time, status == 2) ~ age + factor(sex), data = lung, dist = d))
ov <- read.table("life_ovarian.dat", col.names = c("futime", "fustat", "age", "rx", "x"))
report("ovarian loglogistic", survreg(Surv(futime, fustat) ~ age + factor(rx), data = ov, dist = "loglogistic"))
iv <- read.table("life_ovarian_interval.dat", na.strings = "*", col.names = c("start", "end", "age", "rx"))
for (d in c("lognormal", "loglogistic"))
  report(paste("interval", d), survreg(Surv(start, end, type = "interval2") ~ age + factor(rx), data = iv,
                                        dist = d))
ov$inv <- 1 / (ov$age + 273.16)
report("ovarian weibull on 1 / (age + 273.16)", survreg(Surv(futime, fustat) ~ inv, data = ov, dist = "weibull"))
