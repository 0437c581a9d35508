program io_user_records_delims
  implicit none
  call t_dl
  call t_bs
  call t_l4
  call t_q2
contains
  subroutine t_dl
  character(len=12) :: s(3), t(3)
  character(len=80) :: line
  integer :: i
  s(1) = "it's"
  s(2) = 'say "hi"'
  s(3) = 'plain'
  open(80, file='dl.tmp', status='replace', delim='quote')
  write(80,*) s
  close(80)
  open(80, file='dl.tmp', status='old', delim='apostrophe', position='append')
  write(80,*) s(1:2)
  close(80)
  open(80, file='dl.tmp', status='old')
  do i = 1, 2
    read(80,'(A)') line
    print '(A)', trim(adjustl(line))
  end do
  rewind(80)
  t = '-'
  read(80,*) t
  print '(3(A,"|"))', t
  t = '-'
  read(80,*) t(1:2)
  print '(3(A,"|"))', t
  close(80, status='delete')
  end subroutine
  subroutine t_bs
  integer :: a(4), i, b
  character(len=10) :: s
  open(90, file='bs.tmp', status='replace')
  write(90,'(A)') '1 2', '3', '4 5 6', 'seven'
  rewind(90)
  read(90,*) a
  backspace(90)
  read(90,'(A)') s
  print '(4I3,1X,A)', a, s
  rewind(90)
  read(90,'(I1,/,I1)') a(1), a(2)
  backspace(90)
  read(90,*) b
  print '(3I3)', a(1:2), b
  rewind(90)
  read(90,'(A)',advance='no') s(1:1)
  read(90,'(A)',advance='no') s(2:2)
  backspace(90)
  read(90,'(A)') s
  print '(A)', s
  close(90, status='delete')
  end subroutine
  subroutine t_l4
  character(len=12) :: txt(12)
  real :: a
  double precision :: d
  integer :: i, ios, k
  data txt / '5', '1.e5', '1.5d0', '.5', '-.5e+3', '1.0+5', '1.0-2', '+7.', '2.5q0', '1e', 'e5', '1..2' /
  do k = 1, size(txt)
    a = -1
    read(txt(k),*,iostat=ios) a
    write(*,'(A,L2,ES14.6)') txt(k), ios /= 0, a
    d = -1
    read(txt(k),*,iostat=ios) d
    write(*,'(A,L2,ES22.14)') txt(k), ios /= 0, d
  end do
  txt(1) = '+5'; txt(2) = '-0'; txt(3) = '5.'; txt(4) = '+-5'; txt(5) = '2147483647'; txt(6) = '1 2'
  do k = 1, 6
    i = -1
    read(txt(k),*,iostat=ios) i
    write(*,'(A,L2,I12)') txt(k), ios /= 0, i
  end do
  end subroutine
  subroutine t_q2
  logical :: op, ex
  integer :: n, ios
  character(len=80) :: nm
  open(12, file='q2.tmp', status='replace')
  inquire(file='./q2.tmp', opened=op, number=n, exist=ex)
  print '(2L2,I4)', op, ex, n
  inquire(file='q2.tmp   ', opened=op, number=n)
  print '(L2,I4)', op, n
  open(13, file='./q2.tmp', status='old', iostat=ios)
  print '(A,L2)', 'second connection refused', ios /= 0
  open(12, file='q2.tmp', status='old', iostat=ios)
  print '(A,I3)', 'reopen same unit same file', ios
  inquire(12, opened=op)
  print '(L2)', op
  close(12, status='delete')
  inquire(file='q2.tmp', exist=ex)
  print '(L2)', ex
  end subroutine
end program
