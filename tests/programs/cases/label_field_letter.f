C     A label field with a letter in it.
      PROGRAM BADLBL
 1X2  PRINT *, 1
      END
