! -Kprefetch: a prefetch after a load reads the load's index register, which
! stays live past the load, so the loaded value goes to another register.
subroutine index_change(n, s)
  integer, intent(in) :: n
  integer, intent(out) :: s
  integer :: a(10), i, kk
  do i = 1, 10
     a(i) = i * i
  end do
  kk = 1
  s = 0
  do i = 1, n
     kk = mod(i, 3) + 1
     s = s + a(kk)
  end do
end subroutine
program p
  integer :: s
  call index_change(7, s)
  print '(a,i0)', 'index change: ', s
end program
