C     Syntax corners of old programs
      PROGRAM CORNER
      CHARACTER*20 FMT, FMTS(2)*12
      CHARACTER*4 C(3)
      COMMON /B/ X(5), N
      DIMENSION Y(4)
      INTEGER TOTAL
      DATA C(2)(1:2) /'ab'/, C(2)(3:4) /'cd'/
      AREA(R) = 3.0 * R * R
      VOL(R, H) = AREA(R) * H
      FMT = '(1X,I5,F8.2)'
      N = 3
      DO 10, I = 1, N
         X(I) = I * 0.5
   10 CONTINUE
      WRITE (6, FMT) N, X(N)
      DATA Y / 4*2.0 /
      FMTS(1) = '(1X,4F5.1'
      FMTS(2) = ')'
      WRITE (6, FMTS) Y
      PRINT 100, VOL(1.0, 2.0), AREA(0.5)
  100 FORMAT (1X, 2F8.3)
      K = 2
      GO TO (20, 30, 40) K
   20 PRINT *, 'TWENTY'
   30 PRINT *, 'THIRTY'
   40 CONTINUE
      IF (K .EQ. 2) GO TO (50, 60), K - 1
   50 PRINT *, 'FIFTY'
   60 CONTINUE
      IF (K .GT. 0) GOTO (61, 62) K
   61 PRINT *, 'SIXTY-ONE'
   62 PRINT *, 'SIXTY-TWO'
      ASSIGN 64 TO L
      IF (K .GT. 0) GO TO L, (63, 64)
   63 PRINT *, 'SIXTY-THREE'
   64 CONTINUE
      TOTAL = 0
      DO 70 I = 1, 10
         IF (I .GT. 6) GO TO 80
         TOTAL = TOTAL + I
   70 CONTINUE
   80 WRITE (UNIT = *, FMT = *) 'TOTAL', TOTAL
      WRITE (*, '(1X,A,A,A)') C(2), '|', C(2)(2:3)
      CALL SUB(3, *90)
      PRINT *, 'NOT HERE'
   90 PRINT *, 'ALT'
      CALL LAST
      IF (TOTAL .GT. 0) GO TO 99
      PRINT *, 'SKIPPED'
   99 END
      SUBROUTINE SUB(M, *)
      COMMON /B/ X(5), N
      SAVE /B/
      IF (M .EQ. N) RETURN 1
      END
      SUBROUTINE LAST
      SAVE
      INTEGER ICALL
      DATA ICALL /0/
      ICALL = ICALL + 1
      WRITE (6, 200) ICALL
  200 FORMAT (' LAST CALLED ', I2, ' TIME(S)')
      END
