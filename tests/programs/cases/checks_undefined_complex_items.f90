! Undefined-value checks (-Hu) of COMPLEX variables an output list names,
! which pass to the run time whole: each undefined one is reported (323)
! with its line and the run goes on; a defined one is written silently.
module complex_items_m
  implicit none
  complex :: mz
end module complex_items_m

program checks_undefined_complex_items
  use complex_items_m
  implicit none
  complex :: z, w
  complex(8) :: zd
  w = (1.0, 2.0)
  print *, w
  print *, 'z'
  print *, z
  print *, 'zd'
  write (*, '(2f6.1)') zd
  print *, 'mz'
  print *, mz
  print *, 'end'
end program checks_undefined_complex_items
