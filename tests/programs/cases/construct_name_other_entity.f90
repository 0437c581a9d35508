! A construct name that already names a variable, a dummy argument, a type
! or a procedure of the scope is refused (before, the entity was replaced
! and a later reference stopped FE3 with an internal error).
subroutine loops(n)
  integer :: n, total
  type tally
    integer :: c
  end type
  total = 0
  n: do total = 1, 2
  end do n
  total: if (n > 0) then
  end if total
  tally: select case (n)
  end select tally
  count: do while (.false.)
    exit count
  end do count
end subroutine

program construct_name_other_entity
  integer :: beep
  beep: do i = 1, 1
  end do beep
  print *, beep(440, 10)
contains
  subroutine inner()
    inner: do
      exit inner
    end do inner
  end subroutine
end program
