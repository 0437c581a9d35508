! Specifics of a module's generic that no reference tells apart get 2278
! at the module only, not again at each USE of it (nor through a module
! that passes it on).
module generic_ambiguity_base
  interface pick
    module procedure pick_a, pick_b
  end interface
contains
  subroutine pick_a(i)
    integer :: i
    print *, 'a', i
  end subroutine
  subroutine pick_b(j)
    integer :: j
    print *, 'b', j
  end subroutine
end module
module generic_ambiguity_pass
  use generic_ambiguity_base
end module
program generic_ambiguity_once
  use generic_ambiguity_base
  use generic_ambiguity_pass
  call pick_a(1)
  call pick_b(2)
end program
