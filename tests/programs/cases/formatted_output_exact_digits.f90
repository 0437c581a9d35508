! Real output editing asks for more digits than a kind's precision: the
! digits are the value's exact decimal expansion, correctly rounded, as
! gfortran prints them; once a fill digit is set (zc_precfl) the
! positions past the precision show that digit instead.
program formatted_output_exact_digits
  implicit none
  real(8) :: x, s
  real(4) :: y
  real(16) :: q
  x = 104.87380868325852d0
  y = 0.1
  q = 1.0_16 / 3
  s = tiny(x) / 8
  write (*, '(ES24.16)') x
  write (*, '(E30.22)') x
  write (*, '(D30.22)') -x
  write (*, '(F30.20)') x
  write (*, '(G30.20)') x
  write (*, '(EN30.20)') x
  write (*, '(F25.20)') y
  write (*, '(ES30.20)') y
  write (*, '(ES50.40)') q
  write (*, '(ES30.20)') s
  write (*, '(F0.25)') 0.1d0
  write (*, '(F28.1)') 1.0d25
  write (*, '(ES12.4)') 9.99995d0
  call zc_precfl('9')
  write (*, '(F20.15)') 1.0
  write (*, '(ES24.16)') x
end program
