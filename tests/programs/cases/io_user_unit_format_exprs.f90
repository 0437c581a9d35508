program io_user_unit_format_exprs
  implicit none
  integer :: u, w, i
  character(len=10) :: fa(2)
  character(len=3) :: ws
  u = 5
  open(u+10, file='x1.tmp', status='replace')
  write(u+10,'(I3)') 42
  rewind(unit=u*3)
  read(u+10, fmt='(I3)') i
  print '(I4)', i
  close(15, status='delete')
  fa(1) = '(I5)'
  fa(2) = '(2I4)'
  write(*,fa(2)) 1, 2
  write(*,fmt=fa(1)) 3
  w = 6
  write(ws,'(I1)') w
  write(*,'(I'//ws//')') 77
  write(*,'(' // trim(fa(2)(2:)) ) 5, 6
  write(*,fmt='(A,'//'I2)') 'k', 9
  call s(3)
contains
  subroutine s(n)
    integer, intent(in) :: n
    character(len=20) :: f
    write(f,'("(",I0,"(I3,1X))")') n
    write(*,f) (i, i = 1, n)
    write(*,10) n
10  format('n=',I2)
  end subroutine
end program
