! Decimal input of hundreds and thousands of significant digits: values
! at, just below and just above the midpoint of two neighbours, subnormals
! of REAL(4), REAL(8) and REAL(16) among them, read list-directed from
! standard input; each rounds to the nearest (ties to even).
program decimal_input_long_digits
  implicit none
  real(4) :: r4
  real(8) :: r8
  real(16) :: r16
  integer :: i
  do i = 1, 3
    read(*, *) r4
    write(*, '(i2,1x,z8.8)') i, r4
  end do
  do i = 4, 10
    read(*, *) r8
    write(*, '(i2,1x,z16.16)') i, r8
  end do
  do i = 11, 14
    read(*, *) r16
    write(*, '(i2,1x,z32.32)') i, r16
  end do
end program
