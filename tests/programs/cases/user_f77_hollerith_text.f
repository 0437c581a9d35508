      PROGRAM HOLLT
      IMPLICIT CHARACTER*8 (C), LOGICAL (L)
      INTEGER IBUF(20), IC(8), IBL, IA, ITHE
      DOUBLE PRECISION DH
      DIMENSION T(2,3)
      DATA DH /8HDOUBLEHL/, IBL /1H /, IA /1HA/, ITHE /4HTHE /
      DATA ((T(I,J), J = 1, 3), I = 1, 2) /1., 2., 3., 4., 5., 6./
      CNAME = 'ABCDEFGHIJ'
      LFLAG = .TRUE.
      READ (5,100) IBUF
  100 FORMAT (20A4)
      WRITE (6,110) (IBUF(I), I = 1, 5)
  110 FORMAT (1X, 5A4, '|')
      IF (IBUF(1) .EQ. ITHE) WRITE (6,*) 'MATCH THE'
      READ (5,120) IC
  120 FORMAT (8A1)
      NA = 0
      DO 10 I = 1, 8
         IF (IC(I) .EQ. IA) NA = NA + 1
         IF (IC(I) .EQ. IBL) WRITE (6,*) 'BLANK AT', I
   10 CONTINUE
      WRITE (6,130) NA, IC
  130 FORMAT (1X, I2, 1X, 8A1, '|')
      WRITE (6,140) DH, CNAME, LFLAG, T
  140 FORMAT (1X, A8, 1X, A, L2, 6F4.0)
      CALL ENT1(3, T)
      CALL ENT2(T, 2, 3, *50)
      WRITE (6,*) 'NO ALT'
      GO TO 60
   50 WRITE (6,*) 'ALT TAKEN'
   60 CALL ENT1(1, T)
      END
      SUBROUTINE ENT1(K, A)
      DIMENSION A(2, *)
      SAVE M
      DATA M /2/
      WRITE (6,100) K, (A(I,K), I = 1, M)
  100 FORMAT (1X, 'ENT1', I2, 3F5.1)
      RETURN
      ENTRY ENT2(A, M2, N, *)
      M = M2 + 1
      WRITE (6,110) A(1,N), A(M2,N)
  110 FORMAT (1X, 'ENT2', 2F5.1)
      IF (N .EQ. 3) RETURN 1
      END
