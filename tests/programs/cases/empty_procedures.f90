! Procedures without executable statements compile to code that returns:
! external and internal subroutines, with and without arguments.
program empty_procedures
  integer :: k
  k = 3
  call nothing
  call takes(k)
  call inner
  print *, 'after the calls', k
contains
  subroutine inner
  end subroutine
end program
subroutine nothing
end subroutine
subroutine takes(n)
  integer :: n
end
