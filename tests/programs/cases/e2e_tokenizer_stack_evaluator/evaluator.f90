module eval_stack
  use tokens_mod
  implicit none
  private
  public :: evaluate
  integer, parameter :: depth = 32
contains
  integer function prec(op)
    character, intent(in) :: op
    select case (op)
    case ('+', '-'); prec = 1
    case ('*', '/'); prec = 2
    case ('^');      prec = 3
    case default;    prec = 0
    end select
  end function prec
  subroutine apply(vals, nv, op, ierr)
    real(8), intent(inout) :: vals(:)
    integer, intent(inout) :: nv, ierr
    character, intent(in) :: op
    real(8) :: a, b
    if (nv < 2) then
       ierr = 3
       return
    end if
    b = vals(nv); a = vals(nv-1); nv = nv - 1
    select case (op)
    case ('+'); vals(nv) = a + b
    case ('-'); vals(nv) = a - b
    case ('*'); vals(nv) = a * b
    case ('/')
       if (b == 0d0) then
          ierr = 4
          return
       end if
       vals(nv) = a / b
    case ('^'); vals(nv) = a ** b
    end select
  end subroutine apply
  ! operator-precedence evaluation with explicit value and operator stacks
  subroutine evaluate(line, result, ierr)
    character(*), intent(in) :: line
    real(8), intent(out) :: result
    integer, intent(out) :: ierr
    type(token) :: toks(max_tokens)
    real(8) :: vals(depth)
    character :: ops(depth)
    integer :: ntok, nv, no, k
    result = 0d0
    call tokenize(line, toks, ntok, ierr)
    if (ierr /= 0) return
    nv = 0; no = 0
    do k = 1, ntok
       select case (toks(k)%kind)
       case ('n')
          nv = nv + 1
          vals(nv) = toks(k)%value
       case ('(')
          no = no + 1
          ops(no) = '('
       case (')')
          do while (no > 0)
             if (ops(no) == '(') exit
             call apply(vals, nv, ops(no), ierr)
             if (ierr /= 0) return
             no = no - 1
          end do
          if (no == 0) then
             ierr = 5
             return
          end if
          no = no - 1
       case ('o')
          do while (no > 0)
             if (ops(no) == '(') exit
             if (prec(ops(no)) < prec(toks(k)%text(1:1))) exit
             if (toks(k)%text(1:1) == '^' .and. ops(no) == '^') exit
             call apply(vals, nv, ops(no), ierr)
             if (ierr /= 0) return
             no = no - 1
          end do
          no = no + 1
          ops(no) = toks(k)%text(1:1)
       end select
    end do
    do while (no > 0)
       if (ops(no) == '(') then
          ierr = 5
          return
       end if
       call apply(vals, nv, ops(no), ierr)
       if (ierr /= 0) return
       no = no - 1
    end do
    if (nv /= 1) then
       ierr = 3
       return
    end if
    result = vals(1)
  end subroutine evaluate
end module eval_stack
