# Reference values of the probability helper tests (prob_helpers_test.cpp). The binomial
# P value follows the likelihood-ratio definition of the helper, not binom.test.
# Run: Rscript prob_helpers.R
f <- function(v) sprintf("%.17g", v)
row <- function(...) cat("    {", paste(sapply(list(...), f), collapse=", "), "},\n", sep="")
cat("// binomial: k, n, p, P(X<=k), P(X>=k), P(X=k)\n")
for (cs in list(c(3,10,0.5), c(0,10,0.5), c(10,10,0.5), c(7,20,0.13), c(150,1000,0.17), c(0,50,0.001), c(45,50,0.999), c(1,1,0.3), c(480000,1000000,0.48)))
  row(cs[1], cs[2], cs[3], pbinom(cs[1],cs[2],cs[3]), pbinom(cs[1]-1,cs[2],cs[3],lower.tail=FALSE), dbinom(cs[1],cs[2],cs[3]))
cat("// binomial inverse: prob, n, p, k\n")
for (cs in list(c(0.5,10,0.5), c(0.171875,10,0.5), c(0.99,20,0.13), c(1e-6,1000,0.17), c(0.999999,1000,0.17), c(0.3,1,0.3), c(0.31,1,0.3), c(0.5,2000000000,0.3)))
  row(cs[1], cs[2], cs[3], qbinom(cs[1], cs[2], cs[3]))
cat("// binomial LR p-value: k, n, p, pvalue\n")
G <- function(n,k,p){ ph<-k/n; g<-0; if(k>0) g<-g+k*log(ph/p); if(k<n) g<-g+(n-k)*log((1-ph)/(1-p)); g }
lrp <- function(k,n,p){ g0<-G(n,k,p); ph<-k/n; if(ph>p){pp<-1-p;kk<-n-k} else {pp<-p;kk<-k}
  st<-trunc(n*pp); C<-n+1; for(x in st:n) if(G(n,x,pp)>=g0){C<-x;break}
  if (C==kk) return(1); pbinom(kk,n,pp)+ (if (C>n) 0 else pbinom(C-1,n,pp,lower.tail=FALSE)) }
for (cs in list(c(2,20,0.3), c(12,20,0.3), c(0,15,0.2), c(15,15,0.2), c(30,100,0.45), c(1,40,0.1), c(55,60,0.8)))
  row(cs[1], cs[2], cs[3], lrp(cs[1],cs[2],cs[3]))
cat("// poisson: k, mu, P(X<=k)\n")
for (cs in list(c(0,2), c(3,2), c(10,0.5), c(100,80), c(900,700), c(0,1e-5)))
  row(cs[1], cs[2], ppois(cs[1], cs[2]))
cat("// poisson inverse: prob, mu, k\n")
for (cs in list(c(0.5,2), c(0.99,2), c(1e-10,80), c(0.999999,700), c(0.2,1e-5)))
  row(cs[1], cs[2], qpois(cs[1], cs[2]))
cat("// hypergeometric cdf/pdf: x, N, M, n, cdf, pdf\n")
for (cs in list(c(2,20,7,5), c(0,20,7,5), c(5,20,7,5), c(7,100,30,20), c(3000,10000,4000,7000), c(2850,10000,4000,7000), c(1,1,1,1)))
  row(cs[1], cs[2], cs[3], cs[4], phyper(cs[1], cs[3], cs[2]-cs[3], cs[4]), dhyper(cs[1], cs[3], cs[2]-cs[3], cs[4]))
cat("// hypergeometric inverse: p, N, M, n, x\n")
for (cs in list(c(0.5,20,7,5), c(0.01,100,30,20), c(0.999,100,30,20), c(0.3,10000,4000,7000)))
  row(cs[1], cs[2], cs[3], cs[4], qhyper(cs[1], cs[3], cs[2]-cs[3], cs[4]))
cat("// noncentral inverses: kind(1 t, 2 F, 3 chi2), p, df1, df2, ncp, x\n")
for (cs in list(c(0.05,5,0,2), c(0.5,20,0,-1), c(0.975,3,0,0)))  row(1, cs[1], cs[2], 0, cs[4], qt(cs[1], cs[2], ncp=cs[4]))
for (cs in list(c(0.05,2,10,3), c(0.95,5,30,0), c(0.5,1,1,10)))  row(2, cs[1], cs[2], cs[3], cs[4], qf(cs[1], cs[2], cs[3], ncp=cs[4]))
for (cs in list(c(0.05,3,0,4), c(0.95,1,0,0), c(0.5,30,0,100)))  row(3, cs[1], cs[2], 0, cs[4], qchisq(cs[1], cs[2], ncp=cs[4]))
