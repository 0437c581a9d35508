C     A logical IF followed by comment lines (C, * and !), a blank line
C     or a continuation still takes its action statement.
      PROGRAM LIFCMT
      I = 0
      IF (I .EQ. 0) I = I + 1
C
      IF (I .EQ. 1) I = I + 10
* star comment

      IF (I .EQ. 11) I = I +
     &  100
! bang comment
      IF (I .GT. 0) PRINT *, 'POSITIVE'
C
      IF (I .LT. 0) PRINT *, 'NEGATIVE'
C
      PRINT '(I4)', I
      END
