! G editing of a zero whose fixed form has no fraction digit writes the
! zero before the point, and asterisks when the field has no room for it.
program g_edit_zero_one_digit
  implicit none
  real :: z, n
  real(8) :: d
  z = 0.0
  n = -z
  d = 0.0d0
  write(*, '(G5.1,"|",G6.1,"|",G6.2,"|",G7.1,"|",G7.2,"|")') z, z, z, n, n
  write(*, '(G8.1E2,"|",G9.1E3,"|",SP,G7.1,"|",G6.1,"|")') z, z, z, z
  write(*, '(G6.1,"|",G8.1,"|",1PG8.1,"|")') d, d, d
  write(*, '(2(G6.1,"|"))') 0.5, 0.0
end program
