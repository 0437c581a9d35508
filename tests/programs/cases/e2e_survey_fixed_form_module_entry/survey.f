C     Tide-gauge survey: legacy main line and helpers in fixed form.
      PROGRAM SURVEY
      USE GAUGES
      IMPLICIT NONE
      INTEGER NOBS
      PARAMETER (NOBS = 12)
      REAL OBS(NOBS, 5), TOTAL, AVG, DEV, X, Y, SQ, RANGE
      INTEGER I, J, K, ISTAT, KOUNT
      COMMON /TALLY/ KOUNT, TOTAL
      REAL WORK(60)
      EQUIVALENCE (WORK(1), OBS(1,1))
      REAL SUMSQ, HIGH
      CHARACTER*10 LABEL
      SQ(X, Y) = (X - Y)**2
      RANGE(X, Y) = ABS(X - Y)
C
      DO 20 J = 1, 5
         DO 20 I = 1, NOBS
            OBS(I, J) = REAL(MOD(I*7 + J*3, 11)) * 0.5 - 1.0
   20 CONTINUE
      WRITE (*, 900) UNITNAME, WORK(13), WORK(NOBS*5)
  900 FORMAT (' units ', A, ' first of gauge 2 ', F6.2, ' last ', F6.2)
      KOUNT = 0
      TOTAL = 0.0
      GAIN = 2.0
      DO 40 J = 1, NGAUGE
         CALL ACCUM(OBS(1, J), NOBS, J)
   40 CONTINUE
      CALL REPORT(AVG)
      WRITE (*, 910) KOUNT, TOTAL, AVG
  910 FORMAT (1X, 'count', I4, ' total', F9.3, ' mean', 1PE12.4)
      SUMSQ = 0.0
      HIGH = -1.0E30
      DO 60 J = 1, NGAUGE
         DO 50 I = 1, NOBS
            X = CALIBRATE(OBS(I, J), J)
            SUMSQ = SUMSQ + SQ(X, AVG)
            IF (X .GT. HIGH) HIGH = X
   50    CONTINUE
   60 CONTINUE
      DEV = SQRT(SUMSQ / REAL(KOUNT - 1))
      WRITE (*, 920) DEV, HIGH, RANGE(HIGH, AVG)
  920 FORMAT (' sdev ', F8.4, ' high ', F7.3, ' spread ', G12.5)
C     classify each gauge mean by arithmetic IF and computed GO TO
      DO 80 J = 1, NGAUGE
         CALL GMEAN(OBS(1, J), NOBS, J, X)
         K = 2
         IF (X - AVG) 61, 62, 63
   61    K = 1
         GO TO 64
   62    K = 2
         GO TO 64
   63    K = 3
   64    GO TO (71, 72, 73), K
   71    LABEL = 'below'
         GO TO 75
   72    LABEL = 'at'
         GO TO 75
   73    LABEL = 'above'
   75    WRITE (*, 930) J, X, LABEL
  930    FORMAT (' gauge', I2, F9.4, 2X, A)
   80 CONTINUE
      CALL RESET(ISTAT)
      WRITE (*, '(A, I3, I3)') ' reset', ISTAT, KOUNT
      CALL ACCUM(WORK(25), 6, 3)
      CALL REPORT(AVG)
      WRITE (*, 940) KOUNT, AVG, AVG
  940 FORMAT (' again', I3, F10.5, E14.5E3)
      END
C
      SUBROUTINE ACCUM(A, N, KG)
      USE GAUGES, ONLY: CALIBRATE
      INTEGER N, KG, KOUNT, I, ISTAT
      REAL A(N), TOTAL, AVG, S
      COMMON /TALLY/ KOUNT, TOTAL
      SAVE NCALL
      INTEGER NCALL
      DATA NCALL /0/
      NCALL = NCALL + 1
      DO 10 I = 1, N
         TOTAL = TOTAL + CALIBRATE(A(I), KG)
   10 CONTINUE
      KOUNT = KOUNT + N
      RETURN
      ENTRY REPORT(AVG)
      AVG = TOTAL / MAX(KOUNT, 1)
      WRITE (*, '(A, I3)') ' report after calls', NCALL
      RETURN
      ENTRY RESET(ISTAT)
      ISTAT = KOUNT
      KOUNT = 0
      TOTAL = 0.0
      RETURN
      ENTRY GMEAN(A, N, KG, S)
      S = 0.0
      DO 30 I = 1, N
   30 S = S + CALIBRATE(A(I), KG)
      S = S / N
      END
