# Reference values of mixture_regression_test.cpp: Scheffe models fitted with lm(y ~ -1 + ...)
# for coefficients and standard errors, and with the intercept standing in for the first linear
# term for the sequential (anova order) and adjusted (each source last) sums of squares.
# Run: Rscript mixture_regression_r.R
options(digits = 15)
pts <- rbind(c(1,0,0),c(0,1,0),c(0,0,1),c(.5,.5,0),c(.5,0,.5),c(0,.5,.5),c(1/3,1/3,1/3),
             c(2/3,1/6,1/6),c(1/6,2/3,1/6),c(1/6,1/6,2/3))
d <- rbind(pts, pts[c(1,2,3,7),])
y <- c(11.37,13.28,7.58,13.25,8.72,14.53,12.85,11.53,14.43,10.02,10.63,14.66,9.11,11.79)
p1 <- d[,1]; p2 <- d[,2]; p3 <- d[,3]
emit <- function(name, v) cat(name, "= {", paste(sprintf("%.15g", v), collapse = ", "), "}\n")
terms <- list(
  linear = "",
  quadratic = "+ I(x1*x2) + I(x1*x3) + I(x2*x3)",
  special = "+ I(x1*x2) + I(x1*x3) + I(x2*x3) + I(x1*x2*x3)",
  full = "+ I(x1*x2) + I(x1*x3) + I(x2*x3) + I(x1*x2*x3) + I(x1*x2*(x1-x2)) + I(x1*x3*(x1-x3)) + I(x2*x3*(x2-x3))")
source <- list(linear = c(2,2), quadratic = c(2,2,3,3,3), special = c(2,2,3,3,3,4),
               full = c(2,2,3,3,3,4,5,5,5))
report <- function(x1, x2, x3, label) {
  for (k in names(terms)) {
    m <- lm(as.formula(paste("y ~ -1 + x1 + x2 + x3", terms[[k]])))
    s <- summary(m)$coefficients
    cat("#", label, k, "\n")
    cat("# estimable:", paste(!is.na(coef(m)), collapse = " "), "\n")
    emit("coef", s[,1]); emit("se", s[,2])
    # Sequential and adjusted SS by source: the intercept stands in for x1.
    full <- lm(as.formula(paste("y ~ x2 + x3", terms[[k]])))
    a <- anova(full)
    src <- source[[k]]
    tl <- attr(terms(full), "term.labels")
    ss <- a[tl, "Sum Sq"]
    ss[is.na(ss)] <- 0 # an aliased term explains nothing more
    seq <- tapply(ss, src, sum)
    emit("seq", seq)
    adj <- c()
    rss <- sum(residuals(full)^2)
    for (code in sort(unique(src))) {
      keep <- tl[src != code]
      f <- if (length(keep)) paste("y ~", paste(keep, collapse = " + ")) else "y ~ 1"
      adj <- c(adj, sum(residuals(lm(as.formula(f)))^2) - rss)
    }
    emit("adj", adj)
    emit("rss", rss)
  }
}
x1 <- p1; x2 <- p2; x3 <- p3
report(p1, p2, p3, "proportions")
# Pseudocomponents of the lower bounds 0.1, 0.2, 0.3: the proportions are squeezed into the
# L-simplex; the fit on z = (x - L) / 0.4 and the same model in the proportions.
L <- c(0.1, 0.2, 0.3)
x <- sweep(d * 0.4, 2, L, "+")
cat("# pseudo data\n"); emit("x1", x[,1]); emit("x2", x[,2]); emit("x3", x[,3])
x1 <- x[,1]; x2 <- x[,2]; x3 <- x[,3]
for (k in c("quadratic", "special")) {
  mp <- lm(as.formula(paste("y ~ -1 + x1 + x2 + x3", terms[[k]])))
  cat("# converted (proportions)", k, "\n"); emit("coef", coef(mp))
}
# Three blocks (rows 1-5, 6-10, 11-14), effect coded, with the quadratic model in proportions.
x1 <- p1; x2 <- p2; x3 <- p3
blk <- rep(1:3, c(5, 5, 4))
B1 <- ifelse(blk == 1, 1, ifelse(blk == 3, -1, 0))
B2 <- ifelse(blk == 2, 1, ifelse(blk == 3, -1, 0))
m <- lm(y ~ -1 + B1 + B2 + x1 + x2 + x3 + I(x1*x2) + I(x1*x3) + I(x2*x3))
s <- summary(m)$coefficients
cat("# blocks quadratic\n"); emit("coef", s[,1]); emit("se", s[,2])
full <- lm(y ~ B1 + B2 + x2 + x3 + I(x1*x2) + I(x1*x3) + I(x2*x3))
a <- anova(full)
emit("seq", c(sum(a[1:2, "Sum Sq"]), sum(a[3:4, "Sum Sq"]), sum(a[5:7, "Sum Sq"])))
rss <- sum(residuals(full)^2)
adj <- c(sum(residuals(lm(y ~ x2 + x3 + I(x1*x2) + I(x1*x3) + I(x2*x3)))^2) - rss,
         sum(residuals(lm(y ~ B1 + B2 + I(x1*x2) + I(x1*x3) + I(x2*x3)))^2) - rss,
         sum(residuals(lm(y ~ B1 + B2 + x2 + x3))^2) - rss)
emit("adj", adj); emit("rss", rss)
# The model the selections end with.
x1 <- p1; x2 <- p2; x3 <- p3
cat("# selected model rss\n"); emit("rss", sum(residuals(lm(y ~ -1 + x1 + x2 + x3 + I(x2*x3)))^2))
# An amount variable (1 for the first seven runs, 2 for the rest, components in proportions):
# terms crossed with the amount centred on the mean of its distinct values (1.5).
a <- rep(c(1, 2), each = 7) - 1.5
m <- lm(y ~ -1 + x1 + x2 + x3 + I(x1*x2) + I(x1*a) + I(x2*a) + I(x3*a))
s <- summary(m)$coefficients
cat("# amount\n"); emit("coef", s[,1]); emit("se", s[,2])
