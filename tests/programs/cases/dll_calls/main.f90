! The program: calls the DLL's procedures through DLLIMPORT and reads back
! what the DLL wrote to a unit the program opened.
program dll_calls
  dllimport scale, total, shout, report
  integer :: total, k(4), i, ios
  real :: a(3)
  character(len=12) :: word
  character(len=40) :: line
  a = (/ 1.5, 2.0, -3.0 /)
  call scale(a, 3, 2.0)
  print '(3f8.2)', a
  k = (/ (i * i, i = 1, 4) /)
  print '(a,i0)', 'total ', total(k, 4)
  word = 'hello dll'
  call shout(word)
  print '(a)', '[' // word // ']'
  open (21, file='dll_calls.txt', status='replace', action='readwrite')
  write (21, '(a)') 'line from the program'
  call report(21, 7)
  call report(21, 8)
  rewind 21
  do
    read (21, '(a)', iostat=ios) line
    if (ios /= 0) exit
    print '(a)', trim(line)
  end do
  close (21, status='delete')
end program
