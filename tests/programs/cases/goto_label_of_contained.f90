! A statement label belongs to its own unit: a host's branch to a label
! that only a contained procedure defines is to a label not defined
! (1027), in a main program, a module procedure and an external
! subroutine alike; the contained procedures' own branches are taken.
module goto_label_of_contained_m
contains
  subroutine outer(k)
    integer :: k
    if (k > 0) go to 20
    call inner
  contains
    subroutine inner
      go to 20
20    k = 2
    end subroutine
  end subroutine
end module
subroutine goto_label_of_contained_s(k)
  integer :: k
  go to (30, 40) k
40 call inner
contains
  subroutine inner
30  k = 3
  end subroutine
end subroutine
program goto_label_of_contained
  integer :: k
  k = 1
  go to 10
  call inner
contains
  subroutine inner
10  print *, k
  end subroutine
end program
