! A real value that does not fit its E, D, EN, ES or G field fills the whole
! field with asterisks; EN and ES keep the digit before the point for zero.
program real_field_overflows
  implicit none
  real(8) :: v
  real :: s
  v = -6606.117d0
  write(*, '(1PD9.5,"|",D9.5,"|",E9.5,"|")') v, v, v
  s = -1.5e10
  write(*, '(E8.3,"|",ES8.3,"|",EN8.3,"|",G8.3,"|")') s, s, s, s
  write(*, '(SP,G11.6,"|",G9.1E1,"|")') 6.2227812e20, 1.0e15
  write(*, '(3PG13.11E2,"|",SP,3PG9.9,"|")') 6.2685854d0, -8206576.4d0
  write(*, '(E8.3,"|",ES8.3,"|",EN8.3,"|",ES9.3,"|",EN9.3,"|")') 0.0, 0.0, 0.0, 0.0, 0.0
  s = 0.747
  write(*, '(G1.1,"|",G3.1,"|",G4.2,"|",G5.1,"|",G6.1,"|")') s, s, s, s, s
  write(*, '(G4.2E2,"|",G6.2E1,"|")') -87.16, 9.5
  write(*, '(E12.4,"|",ES12.4,"|")') 1.5e10, 1.5e10
end program
