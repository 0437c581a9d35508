! A construct name that already names a variable, a dummy argument, a type
! or a procedure of the scope is refused (before, the entity was replaced
! and a later reference stopped FE3 with an internal error); a variable's
! name after END FORALL, EXIT or END WHERE names no construct and the
! variable stays.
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

subroutine ends(x, k, i)
  integer :: x(3), i, k
  forall (i = 1:3)
    x(i) = i
  end forall x
  do
    exit k
  end do
  where (x > 1)
    x = 0
  end where i
  print *, x, k, i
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
