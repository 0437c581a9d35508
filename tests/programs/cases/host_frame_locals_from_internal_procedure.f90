! A recursive host's locals and dummies, in its frame, read and set by its
! internal procedure through the static link at every depth.
recursive subroutine walk(n)
  integer n, k
  k = n * 100
  call show
  if (n > 0) call walk(n - 1)
  print *, "back", n, k
contains
  subroutine show
    print *, "show", n, k
    k = k + 1
  end subroutine
end subroutine

program p
  call walk(2)
end program
