C OpenMP directives in fixed form continued over lines (C$OMP+, !$OMP&,
C *$OMP with any column-6 character, C$OMP0 an initial line), with a
C clause and its list broken between lines, blanks inside the keywords,
C and conditional lines (!$, c$, *$) with their own continuation.
      program omp_fixed_split_clauses
      integer i, n, isum, imx, k, a(30)
      n = 30
      do 10 i = 1, n
        a(i) = mod(i*7, 31)
   10 continue
      isum = 0
      imx = 0
c$omp parallel do
c$omp+ default(shared) private(k)
c$omp+ reduction(+:
c$omp+isum) reduction(max
c$omp+ :imx)
      do 20 i = 1, n
        k = a(i)
        isum = isum + k
        imx = max(imx, k)
   20 continue
c$omp end parallel do
      print '(a, 2i6)', 'split', isum, imx
      isum = 0
!$omp parallel do reduction(+:isum)
!$omp&schedule(static,
!$omp&  2)
      do 30 i = 1, n
        isum = isum + i
   30 continue
      print '(a, i6)', 'static', isum
      k = 0
!$    k = 1
!$   &  + 1
c$    k = k + 10
*$    k = k + 100
      print '(a, i6)', 'conditional', k
      isum = 0
*$omp parallel
*$omp1shared(a)
*$omp&reduction(+:isum)
*$omp&if(n .gt.
*$omp& 0)
      isum = isum + a(2)
*$omp end parallel
      print '(a, l2)', 'if', isum .ge. 14
      isum = 0
C$OMP0P A R A L L E L DO
C$OMP+REDUC TION(+:ISUM)
      DO 40 I = 1, 4
        ISUM = ISUM + I
   40 CONTINUE
C$OMP ENDPARALLELDO
      print '(a, i6)', 'blanks', isum
      end
