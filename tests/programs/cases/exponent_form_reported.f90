! Without IOSTAT= or ERR=, an E, D or G output field whose digits and
! scale factor give no valid field is reported (155) and ends the WRITE:
! the items before it are written, no field with a wrong mantissa.
program exponent_form_reported
  implicit none
  character(10) :: f
  write(*, '("a",I2,E8.0,"|",I2)') 1, 1234.0, 5
  write(*, '("b",-2PE10.2,"|")') 5.0
  f = '(G9.0,"|")'
  write(*, f) 7.5d0
  write(*, '("c",2E9.0)') 1.0, 2.0
  write(*, '("d",E9.1,"|")') 5.0
end program
