! List-directed and namelist output of a REAL(8) keeps 16 digits, and a
! value whose digits would round past HUGE (and read back as an overflow)
! gets them cut: every value written reads back without an error. A
! COMPLEX(8) part whose field fills its width keeps its sign.
program list_real8_huge_reads_back
  implicit none
  double precision :: x(4), y
  complex(kind=8) :: c, d
  character(len=60) :: line
  integer :: i, ios
  namelist /edge/ y
  x = (/ huge(1d0), -huge(1d0), huge(1d0) * (1d0 - epsilon(1d0)), 1d308 /)
  do i = 1, size(x)
    write (line, *) x(i)
    read (line, *, iostat=ios) y
    print '(a,i4,l2)', trim(line), ios, abs(y) <= huge(1d0)
  end do
  c = cmplx(huge(1d0), -huge(1d0), kind=8)
  write (line, *) c
  read (line, *, iostat=ios) d
  print '(a,i4)', trim(line), ios
  c = cmplx(1d300, -1d300, kind=8)
  print *, c
  y = -huge(1d0)
  write (line, nml=edge)
  y = 0
  read (line, nml=edge, iostat=ios)
  print '(a,i4,l2)', trim(line), ios, y < -1.7d308
end program
