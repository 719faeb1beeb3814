# LREG with two accelerating variables (Arrhenius temperature, log voltage), Weibull, some units
# censored: the model's percentiles at the cell (150, 20) and the Weibull fitted to that cell alone,
# which AFPP and AIPP draw as that level's lines.
library(survival)
time <- c(900, 1300, 1700, 2000, 500, 700, 950, 1200, 300, 420, 610, 800, 150, 260, 330, 450)
status <- c(1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1)
temp <- rep(c(150, 150, 180, 180), each = 4)
volt <- rep(c(10, 20, 10, 20), each = 4)
arr <- 11604.83 / (temp + 273.16)
fit <- survreg(Surv(time, status) ~ arr + log(volt), dist = "weibull")
print(format(c(coef(fit), fit$scale), digits = 12))
mu <- sum(coef(fit) * c(1, 11604.83 / (150 + 273.16), log(20)))
p <- c(0.1, 0.5, 0.9)
print(format(exp(mu + fit$scale * log(-log(1 - p))), digits = 12))
cell <- temp == 150 & volt == 20
own <- survreg(Surv(time[cell], status[cell]) ~ 1, dist = "weibull")
print(format(exp(coef(own) + own$scale * log(-log(1 - p))), digits = 12))
# the design-value lines: at (130, 5), and at 130 degrees for 10 volts
for (v in c(5, 10)) {
  mu <- sum(coef(fit) * c(1, 11604.83 / (130 + 273.16), log(v)))
  print(format(exp(mu + fit$scale * log(-log(1 - p))), digits = 12))
}
# The voltage as a text factor ("high" for 20, "low" for 10; its levels in text order, "high"
# first): the model's medians at 130 degrees for each level (AFPP's design-value lines and the
# relation plot's lines of each level) and at the cell (150, "high").
lev <- factor(ifelse(volt == 20, "high", "low"))
ff <- survreg(Surv(time, status) ~ arr + lev, dist = "weibull")
print(format(c(coef(ff), ff$scale), digits = 12))
for (l in c("high", "low")) for (t in c(130, 150, 180)) {
  mu <- coef(ff)[[1]] + coef(ff)[[2]] * 11604.83 / (t + 273.16) + (l == "low") * coef(ff)[[3]]
  cat(l, t, format(exp(mu + ff$scale * log(log(2))), digits = 12), "\n")
}
