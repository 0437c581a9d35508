! Module procedures expanded inline (-x+) that use module variables the
! caller does not see, COMMON blocks the caller does not declare, and SAVEd
! or initialised locals: the copies and the procedures called out of line
! share one storage of each, and calls between the copies still see the
! stores of the procedures they call.
module base
  implicit none
  integer :: hits = 0
  real :: table(4) = (/ 1.5, 2.5, 3.5, 4.5 /)
  character(len=6) :: tag = 'start'
contains
  subroutine halve()
    integer :: n, s
    common /stats/ n, s
    hits = hits / 2
    n = n + 100
  end subroutine halve
end module base

module work
  implicit none
  integer :: level = 1
contains
  subroutine count_hit(k)
    use base, only: hits, table
    integer :: k
    hits = hits + k
    table(mod(k, 4) + 1) = table(mod(k, 4) + 1) + real(level)
  end subroutine count_hit
  subroutine note(k)
    integer :: k
    integer :: n, s
    common /stats/ n, s
    n = n + 1
    s = s + k
  end subroutine note
  integer function ticket()
    integer, save :: next = 40
    integer :: calls
    data calls /0/
    calls = calls + 1
    next = next + calls
    ticket = next
  end function ticket
  subroutine relabel(w)
    use base, only: tag
    character(len=*) :: w
    tag(1:3) = w(1:3)
  end subroutine relabel
  subroutine run(m, t)
    use base, only: halve
    integer :: m, t, i
    t = 0
    do i = 1, m
      call count_hit(i)
      call note(i)
      if (i == 3) call halve()
      call count_hit(10 * i)
      t = t + ticket()
    end do
    call twice()
    call relabel('xyz')
    level = level + 1
  contains
    subroutine twice()
      call note(7)
      t = t + ticket()
    end subroutine twice
  end subroutine run
  subroutine again(t)
    integer :: t
    call run(2, t)
    t = t + inner()
  contains
    integer function inner()
      call note(5)
      inner = ticket() + level
    end function inner
  end subroutine again
end module work

program inline_module_variables
  use base
  use work
  implicit none
  integer :: t, n, s
  common /stats/ n, s
  n = 0
  s = 0
  call run(4, t)
  print '(a, 4i6)', 'run:', t, hits, n, s
  print '(a, 4f8.2, 1x, a)', 'table:', table, tag
  call again(t)
  print '(a, 4i6)', 'again:', t, hits, n, s
  print '(a, 2i6)', 'out of line:', ticket(), level
  call count_hit(3)
  call note(1)
  print '(a, 4i6)', 'direct:', hits, n, s, ticket()
  print '(a, 4f8.2)', 'table:', table
end program inline_module_variables
