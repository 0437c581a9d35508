! T and TL in a statement that continues a record left open by a
! nonadvancing one count from where that statement began (the left tab
! limit), on output and on input.
program nonadvancing_tab_limit
  implicit none
  character(len=20) :: a, b, line
  integer :: ios
  write(*, '(A)', advance='no') 'abc'
  write(*, '(T10,A)', advance='no') 'at10'
  write(*, '(T2,A,"|")') 'X'
  write(*, '(A)', advance='no') 'abcdef'
  write(*, '(TL3,A,TL9,A,"|")') 'X', 'Y'
  write(*, '(A)', advance='no') 'abc'
  write(*, '(T8,A,T1,A,"|")') 'Y', 'Z'
  write(*, '(A)', advance='no') 'ab'
  write(*, '(A/T3,A,"|")') 'cd', 'ef'
  open(10, status='scratch')
  write(10, '(A)', advance='no') 'abc'
  write(10, '(T1,A)', advance='no') 'X'
  write(10, '(T6,A)') 'Y'
  write(10, '(A)') '0123456789abcdef'
  rewind(10)
  read(10, '(A)') line
  print '("<",A,">")', trim(line)
  read(10, '(A3)', advance='no') a
  read(10, '(T2,A3,TL5,A2)', advance='no') b, line
  print '(3("[",A,"]"))', a(1:3), b(1:3), line(1:2)
  read(10, '(T3,A2)', iostat=ios) b
  print '("[",A,"]",I3)', b(1:2), ios
  close(10)
end program
