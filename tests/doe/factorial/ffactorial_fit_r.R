# Reference values of the factorial fit tests (ffactorial_fit_test.cpp), from lm and aov on the
# coded designs. Run: Rscript ffactorial_fit_r.R
options(digits = 15)
full <- function(k) { g <- expand.grid(rep(list(c(-1, 1)), k)); as.matrix(g) }
show <- function(name, v) cat(name, " = {", paste(sprintf("%.15g", v), collapse = ", "), "};\n", sep = "")
grp <- function(fit, terms) sum(anova(fit)[terms, "Sum Sq"])
adj <- function(full, reduced) anova(reduced, full)[2, "Sum of Sq"]

## 1. replicated 2^3 with three centre points
d <- rbind(full(3), full(3), matrix(0, 3, 3)); colnames(d) <- c("A", "B", "C")
y <- c(22, 32, 35, 55, 44, 40, 60, 39, 31, 43, 34, 47, 45, 37, 50, 41, 40, 42, 41)
A <- d[, 1]; B <- d[, 2]; C <- d[, 3]; ct <- as.numeric(A == 0)
f <- lm(y ~ A * B * C)
show("kCoef1", coef(f)); show("kSe1", summary(f)$coef[, 2])
a <- anova(f)
show("kSeq1", c(sum(a[1:3, 2]), sum(a[4:6, 2]), a[7, 2], sum(resid(f)^2)))
fc <- lm(y ~ A * B * C + ct)
show("kCurv1", sum(resid(f)^2) - sum(resid(fc)^2))
pe <- sum(tapply(y, interaction(A, B, C), function(v) sum((v - mean(v))^2)), na.rm = TRUE)
show("kPure1", pe)
show("kAdjMain1", adj(f, lm(y ~ A:B + A:C + B:C + A:B:C)))
show("kLev1", hatvalues(f))

## 2. 2^(5-1), E = ABCD, two blocks on AB; model: main effects and two-factor interactions
d <- full(4); E <- d[, 1] * d[, 2] * d[, 3] * d[, 4]
A <- d[, 1]; B <- d[, 2]; C <- d[, 3]; D <- d[, 4]
blk <- factor(ifelse(A * B > 0, 1, 2))
y <- 50 + 3 * A - 2 * B + 1.5 * C + 0.5 * D + 2.5 * E + 1.2 * A * C - 0.8 * C * E + sin(1:16)
contrasts(blk) <- contr.sum(2)
f <- lm(y ~ blk + A + B + C + D + E + A:B + A:C + A:D + A:E + C:E)
cf <- coef(f); show("kCoef2", cf[!is.na(cf)]); show("kSe2", summary(f)$coef[, 2])
a <- anova(f)
show("kSeq2", c(a["blk", 2], sum(a[c("A", "B", "C", "D", "E"), 2]), sum(a[7:10, 2]), sum(resid(f)^2)))
show("kDf2", c(a["blk", 1], 5, sum(a[7:10, 1]), f$df.residual))
show("kAdjBlk2", adj(f, lm(y ~ A + B + C + D + E + A:B + A:C + A:D + A:E + C:E)))
show("kAdjMain2", adj(f, lm(y ~ blk + A:B + A:C + A:D + A:E + C:E)))
show("kNaTerms2", which(is.na(cf)) - 1)

## 3. unreplicated 2^4, full model: effects and Lenth's pseudo standard error
d <- full(4); A <- d[, 1]; B <- d[, 2]; C <- d[, 3]; D <- d[, 4]
y <- c(45, 71, 48, 65, 68, 60, 80, 65, 43, 100, 45, 104, 75, 86, 70, 96)
f <- lm(y ~ A * B * C * D)
eff <- 2 * coef(f)[-1]
# R's term order (A, B, C, D, A:B, A:C, B:C, A:D, ...) put in the command's order
ord <- c("A", "B", "C", "D", "A:B", "A:C", "A:D", "B:C", "B:D", "C:D", "A:B:C", "A:B:D", "A:C:D", "B:C:D", "A:B:C:D")
eff <- eff[ord]; show("kEffects3", eff)
a0 <- abs(eff); s0 <- 1.5 * median(a0); pse <- 1.5 * median(a0[a0 < 2.5 * s0])
show("kPse3", pse); show("kMe3", qt(0.95, floor(15 / 3)) * pse)
p <- ((rank(eff) - 0.375) / (15 + 0.25)); show("kScores3", 4.91 * (p^0.14 - (1 - p)^0.14))

## 4. replicated 2^3 without both runs at (+,+,+), with a covariate: A*B*C cannot be estimated
d <- rbind(full(3), full(3)); keep <- !(d[, 1] == 1 & d[, 2] == 1 & d[, 3] == 1)
A <- d[keep, 1]; B <- d[keep, 2]; C <- d[keep, 3]
x <- c(3.1, 2.7, 4.0, 3.3, 2.2, 4.8, 3.9, 3.5, 2.9, 4.4, 3.0, 2.5, 4.1, 3.6, 2.8, 3.7)[keep]
y <- 20 + 2 * A + 3 * B - C + 1.5 * A * B + 2 * x + cos(1:14)
f <- lm(y ~ x + A * B * C)
cf <- coef(f); show("kCoef4", cf[!is.na(cf)]); show("kSe4", summary(f)$coef[, 2])
a <- anova(f)
show("kSeq4", c(a["x", 2], sum(a[c("A", "B", "C"), 2]), sum(a[c("A:B", "A:C", "B:C"), 2]), sum(resid(f)^2)))
show("kAdjCov4", adj(f, lm(y ~ A * B * C)))

## 5. least squares means of design 1: A at -1 and +1, A*B at its four cells (other factors at 0)
d <- rbind(full(3), full(3), matrix(0, 3, 3))
A <- d[, 1]; B <- d[, 2]; C <- d[, 3]
y <- c(22, 32, 35, 55, 44, 40, 60, 39, 31, 43, 34, 47, 45, 37, 50, 41, 40, 42, 41)
f <- lm(y ~ A * B * C)
p <- predict(f, data.frame(A = c(-1, 1), B = 0, C = 0), se.fit = TRUE)
show("kMeanA5", p$fit); show("kSeA5", p$se.fit)
p <- predict(f, data.frame(A = c(-1, 1, -1, 1), B = c(-1, -1, 1, 1), C = 0), se.fit = TRUE)
show("kMeanAB5", p$fit); show("kSeAB5", p$se.fit)
