! An IF-THEN whose condition lacks its parentheses, or that lacks THEN with
! nothing after its condition, is refused once: its block stays open, so
! ELSE and END IF get no second message.
program if_then_without_parentheses
  x = 2
  if x > 1 then
    print *, x
  else
    print *, -x
  end if
  if (x > 1 then
    print *, x
  end if
  if (x > ) then
  end if
  if (x > 1)
    print *, x
  else
    print *, -x
  end if
  if (x > 1) then
    print *, x
  end if
end program if_then_without_parentheses
