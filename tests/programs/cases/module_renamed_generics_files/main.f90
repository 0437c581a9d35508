! The generic reached through two modules, both functions passed as actuals,
! the pointer allocated in one file and freed in another, the namelist read,
! and a local name in an internal procedure hiding a use-associated one.
program main
  use s3, only: kiste => crate, put, reset, pa, grow, apply, shrink, twice, cell, cnt, rv, grp
  use s2, only: dbl
  implicit none
  type(kiste) :: k
  type(cell) :: c2
  integer :: twice_local
  k%v = 1; k%c = 'ab'
  call put(k)
  call reset(k)
  call put(k)
  c2 = k
  call put(c2)
  call put(apply(twice, 5))
  call put(apply(dbl, 6))
  call grow(4)
  print '(4i3)', pa
  pa(1) = 100
  call shrink
  print '(l1)', associated(pa)
  read (*, nml=grp)
  print '(i4,2f6.2)', cnt, rv
  twice_local = 3
  call inner
contains
  subroutine inner
    integer :: dbl
    dbl = 40
    call put(dbl + twice(twice_local))
  end subroutine
end program
