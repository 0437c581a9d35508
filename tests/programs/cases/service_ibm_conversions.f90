! IBM System/370 floating point to IEEE and back, one value at a time.
program service_ibm_conversions
  integer :: src, back, ierr
  integer(8) :: src8, back8
  real :: r
  double precision :: d
  ! 1.0 and -2.5 in the short form (bytes 41 10 00 00 and C1 28 00 00).
  src = 4161
  call mtoie(src, r, 0, ierr)
  print *, r, ierr
  call ietom(r, back, 0, ierr)
  print *, back, ierr
  src = 10433
  call mtoie(src, r, 0, ierr)
  print *, r, ierr
  call ietom(-2.5, back, 0, ierr)
  print *, back, ierr
  ! 1.0 in the long form.
  src8 = 4161_8
  call mtoie(src8, d, 1, ierr)
  print *, d, ierr
  call ietom(d, back8, 1, ierr)
  print *, back8, ierr
  ! A kind other than 0 and 1.
  ierr = 0
  call mtoie(src, r, 2, ierr)
  print *, ierr
  call ietom(r, back, -1, ierr)
  print *, ierr
  ! The largest short value does not fit REAL(4): reported, result 8.
  src = -129
  call mtoie(src, r, 0, ierr)
  print *, ierr
end program
