      IF (C) THEN
        X = 1
      ELSE IF (D) THEN
        X = 2
      ELSEIF (E) THEN
      ELSE
      END IF
      IF (X) 10, 20, 30
      IF (L) GOTO 10
      IF (L) X = 1
      IF (C) WHERE (M) A = B
      IF (X .GT. 1.5E-3) CALL F(1.D0, .5, 1., 1.5Q0)
      DO WHILE (X .LT. 1)
      END DO
      DO 10 WHILE (Y)
   10 CONTINUE
      DO
      ENDDO
      DO 20, I = 1, 10
   20 CONTINUE
      SELECT CASE (K)
      CASE (1, 2)
      CASE DEFAULT
      END SELECT
      WHERE (M) 
      END WHERE
      ASSIGN 10 TO LBL
      GO TO LBL
      END
