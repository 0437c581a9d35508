      DATA X/3HA'B/
      DATA XY/5HAB
     1/
      Y = 0H
      DATA Z/80HABCD
