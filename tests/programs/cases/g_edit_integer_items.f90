! Gw.d and Gw.dEe on INTEGER items follow the Iw rules: d and e are not
! used (no leading zeros, the sign next to the digits).
program g_edit_integer_items
  implicit none
  integer :: v(4)
  integer(1) :: b
  integer(2) :: h
  integer(8) :: q
  v = (/ -7, 7, -12345, 0 /)
  write(*, '(4(G12.4,"|"))') v
  write(*, '(4(G8.6E2,"|"))') v
  write(*, '(SP,4(G7.3,"|"))') v
  write(*, '(G3.1,"|",G2.1,"|",G6.5,"|")') -7, -12, -123
  b = -100; h = -5; q = -123456789012_8
  write(*, '(G6.4,"|",G6.2,"|",G20.15,"|")') b, h, q
  write(*, '(2G6.3,"|",G8.3,"|")') .true., .false., 'abc'
  write(*, '(G10.3,"|",G10.3,"|")') -7, -7.0
end program
