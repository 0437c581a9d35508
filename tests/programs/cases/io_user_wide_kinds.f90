program io_user_wide_kinds
  implicit none
  real(16) :: q, qa(3)
  integer(8) :: i8
  logical(1) :: l1
  logical(2) :: l2
  character(len=0) :: e
  complex(8) :: z
  character(len=40) :: line
  q = 1.0_16 / 3.0_16
  write(*,'(F40.35)') q
  write(*,'(E45.34)') q
  write(*,'(ES45.34E4)') q * 1.0e3000_16
  write(*,'(G45.34)') q
  write(*,'(EN20.8)') q
  q = 2.0_16 ** 100
  write(*,'(F40.2)') q
  i8 = -huge(i8) - 1
  write(*,'(I21,1X,I0)') i8, i8
  write(*,'(Z16,1X,O22,1X,B64)') i8, i8, i8
  i8 = 123456789012345_8
  write(*,'(Z0,1X,O0,1X,I25.20)') i8, i8, i8
  l1 = .true.; l2 = .false.
  write(*,'(2L3)') l1, l2
  e = ''
  write(*,'("[",A,"]","[",A3,"]")') e, e
  z = cmplx(1.0d0/3.0d0, -2.5d0, kind=8)
  write(*,'(2G15.6)') z
  write(*,'(2E15.6)') z
  line = '1.234567890123456789012345678901234'
  read(line,'(F40.0)') q
  write(*,'(F38.34)') q
  read(line,*) qa(1)
  write(*,'(F38.34)') qa(1)
  line = '9223372036854775807'
  read(line,'(I20)') i8
  print '(I0)', i8
  line = '-9223372036854775808'
  read(line,*) i8
  print '(I0)', i8
  line = '7fffffffffffffff'
  read(line,'(Z16)') i8
  print '(I0)', i8
end program
